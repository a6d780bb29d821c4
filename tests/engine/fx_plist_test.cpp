// The plist reader and the particle definition on top of it: well-formed documents give the
// values written, malformed ones give a reason and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fx/EmbeddedImage.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/PlistReader.h"

using eng::plist::Value;

namespace {

// Follows particle data through three stages: plist text is parsed into a tree of values, a dict
// from that tree becomes a particle definition, and embedded image text is decoded to bytes. The
// parser and the definition reader return an empty result on bad input and put the reason in an
// error string, and the tests check both. This helper adds the XML line and the plist element
// around a body, so most cases show just the part that matters. The image tests call the decoders
// directly, without a plist.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
           "</plist>";
}

}  // namespace

TEST(PlistReader, ReadsEveryValueKindInDocumentOrder) {
    auto doc = eng::plist::parse(wrap(R"(<dict>
        <key>name</key><string>sparkles</string>
        <key>count</key><integer>42</integer>
        <key>rate</key><real>-1.5e1</real>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>blob</key><data>aGk=</data>
        <key>when</key><date>2020-01-01T00:00:00Z</date>
        <key>list</key><array><integer>1</integer><dict><key>x</key><real>2</real></dict></array>
        <key>empty</key><string/>
    </dict>)"));
    // An assertion and not an expectation, because the lines below dereference the result.
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->type, Value::Type::Dict);
    // One item for each key: keys and items are parallel lists, and the nested dict and array
    // count as one item each.
    EXPECT_EQ(doc->items.size(), 9u);
    EXPECT_EQ(doc->keys.front(), "name");
    EXPECT_EQ(eng::plist::textFor(*doc, "name"), "sparkles");
    EXPECT_EQ(eng::plist::numberFor(*doc, "count"), 42);
    EXPECT_EQ(eng::plist::numberFor(*doc, "rate"), -15);
    EXPECT_EQ(eng::plist::numberFor(*doc, "on"), 1);
    // The fallback of 7 shows that false is read as the number 0 and is not treated as a missing
    // value.
    EXPECT_EQ(eng::plist::numberFor(*doc, "off", 7), 0);
    EXPECT_EQ(doc->find("blob")->type, Value::Type::Data);
    // Data stays in its base64 form; the parser does not decode it to "hi".
    EXPECT_EQ(eng::plist::textFor(*doc, "blob"), "aGk=");
    EXPECT_EQ(doc->find("when")->type, Value::Type::Date);
    const Value* list = doc->find("list");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->items.size(), 2u);
    EXPECT_EQ(eng::plist::numberFor(list->items[1], "x"), 2);
    EXPECT_EQ(eng::plist::textFor(*doc, "empty"), "");
    // The caller's fallback comes back unchanged when the key is absent.
    EXPECT_EQ(eng::plist::numberFor(*doc, "missing", 3.5), 3.5);
    // A number asked of a string that is not one falls back.
    EXPECT_EQ(eng::plist::numberFor(*doc, "name", 9), 9);
}

TEST(PlistReader, NumbersWrittenAsStringsAndRepeatedKeys) {
    // Both entries for the repeated key stay in items, which is why items[0] below still holds
    // 12.5 while a lookup by key finds 3. Spaces around a number in a string are ignored, but the
    // whole rest must be numeric, so "12x" gives the fallback.
    auto doc = eng::plist::parse(
        wrap("<dict><key>a</key><string> 12.5 </string><key>a</key><integer>3</integer>"
             "<key>b</key><string>12x</string></dict>"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(eng::plist::numberFor(*doc, "a"), 3);  // the last one wins
    EXPECT_EQ(doc->items[0].asNumber(), 12.5);
    EXPECT_EQ(eng::plist::numberFor(*doc, "b", -1), -1);
}

TEST(PlistReader, MalformedDocumentsAreRefusedWithAReason) {
    // The 70 arrays are properly closed, so depth is the one thing that can get this text refused.
    std::string deep;
    for (int i = 0; i < 70; ++i) deep += "<array>";
    for (int i = 0; i < 70; ++i) deep += "</array>";
    struct Case {
        const char* what;
        std::string text;
    };
    // Numeric elements are stricter than strings: a bad number in a real or integer refuses the
    // whole document, where a string merely falls back on lookup. The overflow and nan cases need
    // their own check, since common number parsing accepts "nan" and turns 1e999 into infinity.
    // Truncation at 60 characters keeps the XML line with its newline (39) and the opening plist
    // tag (21), so the element is never closed. The binary case passes its length of 10 because
    // the leading zero byte would otherwise end the string at once.
    const std::vector<Case> cases = {
        {"empty input", ""},
        {"not XML", "hello"},
        {"unclosed element", wrap("<dict><key>a</key><string>x</dict>")},
        {"empty plist", wrap("")},
        {"two top values", wrap("<dict/><dict/>")},
        {"key without value", wrap("<dict><key>a</key></dict>")},
        {"value without key", wrap("<dict><string>x</string></dict>")},
        {"unknown element", wrap("<dict><key>a</key><float>1</float></dict>")},
        {"real that is not a number", wrap("<dict><key>a</key><real>abc</real></dict>")},
        {"integer with trailing junk", wrap("<dict><key>a</key><integer>1x</integer></dict>")},
        {"empty real", wrap("<dict><key>a</key><real/></dict>")},
        {"overflowing real", wrap("<dict><key>a</key><real>1e999</real></dict>")},
        {"nan real", wrap("<dict><key>a</key><real>nan</real></dict>")},
        {"nesting too deep", wrap(deep)},
        {"truncated document", wrap("<dict><key>a</key><real>1</real>").substr(0, 60)},
        {"binary junk", std::string("\x00\xff\xfe<plist>", 10)},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so a reason left by an earlier case cannot satisfy the check
        // for this one.
        std::string error;
        auto doc = eng::plist::parse(c.text, &error);
        EXPECT_FALSE(doc) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(PlistReader, BareTopValueIsAccepted) {
    // Neither the XML line nor the plist element is required around the value.
    auto doc = eng::plist::parse("<dict><key>k</key><integer>5</integer></dict>");
    ASSERT_TRUE(doc);
    EXPECT_EQ(eng::plist::numberFor(*doc, "k"), 5);
}

TEST(ParticleConfig, ReadsDesignerKeys) {
    auto doc = eng::plist::parse(wrap(R"(<dict>
        <key>emitterType</key><real>1</real>
        <key>maxParticles</key><real>60</real>
        <key>particleLifespan</key><real>2</real>
        <key>particleLifespanVariance</key><real>0.5</real>
        <key>duration</key><real>-1</real>
        <key>angle</key><real>45</real>
        <key>sourcePositionx</key><real>10</real>
        <key>sourcePositiony</key><real>20</real>
        <key>sourcePositionVariancex</key><real>3</real>
        <key>startColorRed</key><real>0.5</real>
        <key>startColorVarianceAlpha</key><real>0.25</real>
        <key>finishColorBlue</key><real>0</real>
        <key>startParticleSize</key><real>32</real>
        <key>finishParticleSize</key><real>-1</real>
        <key>rotationStart</key><real>15</real>
        <key>maxRadius</key><real>100</real>
        <key>minRadius</key><real>5</real>
        <key>rotatePerSecond</key><real>90</real>
        <key>gravityy</key><real>-300</real>
        <key>blendFuncSource</key><integer>770</integer>
        <key>blendFuncDestination</key><integer>1</integer>
        <key>textureFileName</key><string>spark.png</string>
        <key>textureImageData</key><string>abcd</string>
    </dict>)"));
    ASSERT_TRUE(doc);
    std::string error;
    // Passing the error string lets the assertion print the reason if this definition is refused.
    auto c = eng::ParticleConfig::fromPlist(*doc, &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->mode, eng::ParticleConfig::EmitterMode::Radius);
    EXPECT_EQ(c->maxParticles, 60);
    // 60 particles / 2 seconds = 30 a second; the lifespan variance of 0.5 plays no part.
    EXPECT_FLOAT_EQ(c->emissionRate, 30);  // maxParticles / life
    EXPECT_EQ(c->duration, -1);
    EXPECT_EQ(c->sourcePosition, (eng::Vec2{10, 20}));
    // Only the x variance is written, so y keeps its default of 0. The same holds for the x part
    // of gravity below.
    EXPECT_EQ(c->sourcePositionVariance, (eng::Vec2{3, 0}));
    EXPECT_FLOAT_EQ(c->startColor.r, 0.5f);
    EXPECT_FLOAT_EQ(c->startColor.g, 1.0f);  // missing keys keep the defaults
    EXPECT_FLOAT_EQ(c->startColorVariance.a, 0.25f);
    EXPECT_FLOAT_EQ(c->finishColor.b, 0.0f);
    // The negative size is carried through as written, neither clamped nor refused.
    EXPECT_EQ(c->finishSize, -1);
    EXPECT_EQ(c->finishSpin, 15);  // no end spin: keeps the start
    // The radius runs from maxRadius to minRadius, so the start is the larger number here.
    EXPECT_EQ(c->startRadius, 100);
    EXPECT_EQ(c->endRadius, 5);
    EXPECT_EQ(c->gravity, (eng::Vec2{0, -300}));
    EXPECT_EQ(c->blendSource, eng::ParticleConfig::kGlSrcAlpha);
    EXPECT_EQ(c->blendDestination, eng::ParticleConfig::kGlOne);
    EXPECT_EQ(c->textureFileName, "spark.png");
    // The image text is stored as it stands; decoding it is a separate step.
    EXPECT_EQ(c->textureImageData, "abcd");
}

TEST(ParticleConfig, DefinitionsThatDescribeNoEmitterAreRefused) {
    struct Case {
        const char* what;
        std::string body;
    };
    // Apart from the first four, the cases give a valid maxParticles of 5, so the refusal must
    // come from the other key. The value 1e30 does not fit in an integer, and converting it is
    // undefined in C++, so its range has to be checked while it is still a floating-point number.
    const std::vector<Case> cases = {
        {"not a dict", "<array/>"},
        {"no maxParticles", "<dict/>"},
        {"zero particles", "<dict><key>maxParticles</key><real>0</real></dict>"},
        {"too many particles", "<dict><key>maxParticles</key><real>1e7</real></dict>"},
        {"unknown emitter type",
         "<dict><key>maxParticles</key><real>5</real><key>emitterType</key><real>7</real></dict>"},
        {"huge emitter type",
         "<dict><key>maxParticles</key><real>5</real><key>emitterType</key><real>1e30</real></"
         "dict>"},
        {"negative life",
         "<dict><key>maxParticles</key><real>5</real><key>particleLifespan</key><real>-1</real></"
         "dict>"},
        {"unknown blend factor",
         "<dict><key>maxParticles</key><real>5</real><key>blendFuncSource</key><real>12345</real></"
         "dict>"},
    };
    for (const auto& c : cases) {
        auto doc = eng::plist::parse(wrap(c.body));
        // The text itself must parse, which proves that the refusal below comes from the
        // definition and not from the reader.
        ASSERT_TRUE(doc) << c.what;
        std::string error;
        EXPECT_FALSE(eng::ParticleConfig::fromPlist(*doc, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(EmbeddedImage, DecodesBase64AndRefusesJunk) {
    // The line break inside the text is skipped: "aGVs" gives "hel" and "bG8=" gives "lo".
    auto hello = eng::decodeBase64("aGVs\nbG8=");
    ASSERT_TRUE(hello);
    EXPECT_EQ(std::string(hello->begin(), hello->end()), "hello");
    // Three kinds of junk: a character outside the alphabet, text after the padding, and a lone
    // character, whose 6 bits cannot fill a byte.
    EXPECT_FALSE(eng::decodeBase64("aGVs*G8="));
    EXPECT_FALSE(eng::decodeBase64("aGVsbG8=x"));
    EXPECT_FALSE(eng::decodeBase64("a"));
    // A plain (uncompressed) payload is passed through; a broken gzip stream is refused.
    auto plain = eng::decodeEmbeddedImage("iVBORw0KGgo=");
    ASSERT_TRUE(plain);
    // The first byte of the PNG signature. It is above 127, so the comparison holds only for
    // unsigned bytes.
    EXPECT_EQ((*plain)[0], 0x89);
    EXPECT_FALSE(eng::decodeEmbeddedImage("H4sIAAAAAAAA"));  // gzip header, no body
    // Empty text is refused and does not count as an image of zero bytes.
    EXPECT_FALSE(eng::decodeEmbeddedImage(""));
}

TEST(EmbeddedImage, InflatesGzipData) {
    // "dokkly\n" compressed with gzip -n.
    auto bytes = eng::decodeEmbeddedImage("H4sIAAAAAAAAA0vJz87OqeQCALwlF0YHAAAA");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "dokkly\n");
}
