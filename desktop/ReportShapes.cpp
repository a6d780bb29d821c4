/*
 * Answers lookups in the constant table kReportShapes and words its entries for error messages.
 */
#include "desktop/ReportShapes.h"

namespace desktop {

std::span<const ReportShape> reportShapes() {
    return kReportShapes;
}

// Matches the whole name, case included. The result points into the static table, so it stays
// valid and is not freed.
const ReportShape* findReport(std::string_view name) {
    for (const ReportShape& shape : kReportShapes) {
        if (shape.name == name) return &shape;
    }
    return nullptr;
}

std::string reportNames() {
    std::string out;
    for (const ReportShape& shape : kReportShapes) {
        if (!out.empty()) out += ", ";
        out += shape.name;
    }
    return out;
}

// "is" gives "2 arguments (int, text)", "i" gives "1 argument (int)".
std::string describeReportArgs(const ReportShape& shape) {
    if (shape.args.empty()) return "no arguments";
    std::string out = std::to_string(shape.args.size()) +
                      (shape.args.size() == 1 ? " argument (" : " arguments (");
    for (size_t i = 0; i < shape.args.size(); ++i) {
        if (i) out += ", ";
        out += shape.args[i] == 'i' ? "int" : "text";
    }
    return out + ")";
}

}  // namespace desktop
