// ViralX: offers the platform side's share sheet (class AdsHandler).
#pragma once

class ViralX {
public:
    // Shares `message` with `subject` and `tag`. Does nothing when the Java method is missing.
    static void viralShare(const char* subject, const char* message, const char* tag);
};
