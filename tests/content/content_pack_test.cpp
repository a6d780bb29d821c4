// The generated content pack against the game and its manifest: every content name the game's
// sources use resolves to a file, every manifest entry exists with its manifest size, every
// particle definition reads with the engine's reader (texture file and embedded picture alike),
// and every sound decodes (the looping ones without a jump at the seam).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/DataProvider.h"
#include "engine/fx/EmbeddedImage.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/PlistReader.h"
#include "engine/res/FileUtils.h"
#include "engine/res/PictureIndex.h"
#include "engine/res/Texture.h"
#include "engine/res/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace fs = std::filesystem;

namespace {

fs::path resourcesDir() {
    if (const char* env = std::getenv("DOKKLY_RESOURCES"); env && *env) return env;
    return fs::path(DOKKLY_CONTENT_DIR) / "resources";
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The engine's lookup: the resource directory "Cross" first, then the content root.
bool resolves(const std::string& name) {
    fs::path root = resourcesDir();
    return fs::is_regular_file(root / "Cross" / name) || fs::is_regular_file(root / name);
}

struct ManifestEntry {
    std::string name;
    int width = -1, height = -1;  // -1: a file without a pixel size
    int line = 0;
};

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::vector<ManifestEntry> readManifest() {
    std::vector<ManifestEntry> out;
    std::ifstream in(fs::path(DOKKLY_SOURCE_DIR) / "content" / "manifest");
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        size_t a = line.find('|'), b = line.find('|', a + 1);
        if (a == std::string::npos || b == std::string::npos) {
            ADD_FAILURE() << "manifest line " << no << " is not 'name | size | why'";
            continue;
        }
        ManifestEntry e;
        e.name = trim(line.substr(0, a));
        e.line = no;
        std::string size = trim(line.substr(a + 1, b - a - 1));
        if (size != "-" && std::sscanf(size.c_str(), "%dx%d", &e.width, &e.height) != 2) {
            ADD_FAILURE() << "manifest line " << no << ": bad size '" << size << "'";
        }
        out.push_back(e);
    }
    return out;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Every content name of the game's item tables, by both image rules.
std::map<std::string, std::string> itemPictures() {
    std::map<std::string, std::string> names;  // name -> which item asks for it
    auto add = [&](const dokkly::ItemList& items) {
        for (const auto& item : items) {
            for (const std::string& n : {item->getInGameImageName(), item->getGridImageName()}) {
                if (!n.empty()) names[n] = item->getKind() + " " + item->getImageName();
            }
        }
    };
    add(dokkly::DataProvider::getBonesData());
    add(dokkly::DataProvider::getPlasterData());
    add(dokkly::DataProvider::getBandageData());
    add(dokkly::DataProvider::getStethData());
    add(dokkly::DataProvider::getMazesData());
    return names;
}

// How the game fills a numbered name: the picture number is a random value modulo the count.
const std::map<std::string, int>& numberedNames() {
    static const std::map<std::string, int> table = {
        {"PillMaze/pill-%d.png", 8},
        {"PillThrow/pill_%d.png", 6},
    };
    return table;
}

std::string escapeRegex(const std::string& text) {
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

// The names a quoted content name stands for, or an empty list and a reason. A patient picture
// takes both prefixes; a numbered pill name every number the game can draw; any other pattern
// (an item rule, a folder per kind) stands for the known names it matches: the item tables'
// pictures and the manifest's files.
std::vector<std::string> expand(const std::string& name, const std::set<std::string>& known,
                                std::string* why) {
    if (name.find('%') == std::string::npos) return {name};
    std::vector<std::string> out;
    if (auto it = numberedNames().find(name); it != numberedNames().end()) {
        size_t at = name.find("%d");
        for (int i = 0; i < it->second; ++i) {
            out.push_back(std::string(name).replace(at, 2, std::to_string(i)));
        }
        return out;
    }
    size_t at = name.find("%s");
    if (name.rfind("Character/", 0) == 0 && at != std::string::npos &&
        name.find('%', at + 2) == std::string::npos) {
        for (const char* prefix : {"fiona_", "ben_"}) {
            out.push_back(std::string(name).replace(at, 2, prefix));
        }
        return out;
    }
    std::string pattern = "^";
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '%' && i + 1 < name.size() &&
            std::string("sdi").find(name[i + 1]) != std::string::npos) {
            pattern += name[i + 1] == 's' ? "[^/]+" : "[0-9]+";
            ++i;
        } else {
            pattern += escapeRegex(std::string(1, name[i]));
        }
    }
    std::regex rule(pattern + "$");
    for (const auto& n : known) {
        if (std::regex_match(n, rule)) out.push_back(n);
    }
    if (out.empty()) *why = "no picture of the item tables or the manifest fills this pattern";
    return out;
}

struct PictureSize {
    int w = 0, h = 0;
    bool ok = false;
};

PictureSize decodePicture(const std::string& bytes) {
    PictureSize s;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (surface) {
        s = {surface->w, surface->h, true};
        SDL_FreeSurface(surface);
    }
    return s;
}

}  // namespace

TEST(ContentPack, EveryNameTheGameSourcesUseResolvesToAFile) {
    std::set<std::string> known;
    for (const auto& [n, who] : itemPictures()) known.insert(n);
    for (const auto& e : readManifest()) known.insert(e.name);
    // Content names are folder/file paths of plain characters (one has a space); a quoted text
    // with anything else (a placeholder in a comment, a format of the log) is no content name.
    std::regex quoted(R"re("([A-Za-z0-9_%. -]*/[A-Za-z0-9_%./ -]*\.(png|plist|wav|ttf))")re");
    size_t scanned = 0;
    for (const auto& file : fs::recursive_directory_iterator(fs::path(DOKKLY_SOURCE_DIR) / "jni")) {
        if (!file.is_regular_file()) continue;
        auto ext = file.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::string text = readFile(file.path());
        for (auto m = std::sregex_iterator(text.begin(), text.end(), quoted);
             m != std::sregex_iterator(); ++m) {
            std::string name = (*m)[1];
            std::string why;
            auto names = expand(name, known, &why);
            EXPECT_FALSE(names.empty())
                << file.path().filename() << ": \"" << name << "\": " << why;
            for (const auto& n : names) {
                ++scanned;
                EXPECT_TRUE(resolves(n)) << file.path().filename() << " names \"" << n
                                         << "\", which the content pack does not have";
            }
        }
    }
    // The item tables are always there: a scan that finds nothing has lost its way.
    EXPECT_GT(scanned, 0u);
}

TEST(ContentPack, EveryItemOfTheTablesHasItsPictures) {
    auto pictures = itemPictures();
    EXPECT_EQ(pictures.size(), 10u + 2 * 9 + 9 + 2 * 9 + 2);
    for (const auto& [name, who] : pictures) {
        EXPECT_TRUE(resolves(name)) << who << " shows \"" << name << "\", which is missing";
    }
}

TEST(ContentPack, EveryManifestEntryExistsWithItsSizeAndThePictureIndexSaysIt) {
    auto entries = readManifest();
    ASSERT_GT(entries.size(), 200u);
    // The index the engine reads for stand-ins, read as the engine reads it.
    eng::PictureIndex index;
    index.parse(readFile(resourcesDir() / eng::PictureIndex::kFileName));
    EXPECT_EQ(index.badLines(), 0u);
    size_t pictures = 0;
    std::set<std::string> seen;
    for (const auto& e : entries) {
        if (endsWith(e.name, ".png")) {
            ++pictures;
            // The game names a picture of the resource directory without it.
            std::string asked = e.name.rfind("Cross/", 0) == 0 ? e.name.substr(6) : e.name;
            auto size = index.sizeOf(asked, "Cross");
            ASSERT_TRUE(size) << e.name << " is not in the picture index";
            EXPECT_EQ(size->width, e.width) << e.name;
            EXPECT_EQ(size->height, e.height) << e.name;
        }
        EXPECT_TRUE(seen.insert(e.name).second)
            << "manifest line " << e.line << ": " << e.name << " twice";
        fs::path p = resourcesDir() / e.name;
        if (!fs::is_regular_file(p)) {
            ADD_FAILURE() << e.name << " (manifest line " << e.line << ") was not generated";
            continue;
        }
        if (endsWith(e.name, ".png")) {
            PictureSize s = decodePicture(readFile(p));
            ASSERT_TRUE(s.ok) << e.name << " does not decode: " << IMG_GetError();
            EXPECT_EQ(s.w, e.width) << e.name;
            EXPECT_EQ(s.h, e.height) << e.name;
        } else {
            EXPECT_EQ(e.width, -1) << e.name << " has a pixel size but is no picture";
            EXPECT_GT(fs::file_size(p), 0u) << e.name;
        }
    }
    EXPECT_EQ(index.size(), pictures);
}

TEST(ContentPack, EveryParticleDefinitionReadsWithItsTexture) {
    const char* required[] = {"maxParticles",
                              "emitterType",
                              "duration",
                              "particleLifespan",
                              "angle",
                              "angleVariance",
                              "startParticleSize",
                              "finishParticleSize",
                              "startColorRed",
                              "startColorAlpha",
                              "finishColorAlpha",
                              "blendFuncSource",
                              "blendFuncDestination",
                              "sourcePositionx",
                              "sourcePositiony",
                              "textureFileName",
                              "textureImageData"};
    const char* gravityKeys[] = {"gravityx", "gravityy", "speed", "speedVariance"};
    int count = 0;
    for (const auto& e : readManifest()) {
        if (!endsWith(e.name, ".plist")) continue;
        ++count;
        fs::path p = resourcesDir() / e.name;
        std::string error;
        auto doc = eng::plist::parse(readFile(p), &error);
        ASSERT_TRUE(doc) << e.name << ": " << error;
        for (const char* key : required) EXPECT_TRUE(doc->find(key)) << e.name << " lacks " << key;
        auto config = eng::ParticleConfig::fromPlist(*doc, &error);
        ASSERT_TRUE(config) << e.name << ": " << error;
        if (config->mode == eng::ParticleConfig::EmitterMode::Gravity) {
            for (const char* key : gravityKeys)
                EXPECT_TRUE(doc->find(key)) << e.name << " lacks " << key;
        }
        EXPECT_GT(config->life, 0) << e.name;
        EXPECT_GT(config->startSize, 0) << e.name;

        // Both ways to the texture give the same picture.
        fs::path beside = p.parent_path() / config->textureFileName;
        PictureSize file = decodePicture(readFile(beside));
        EXPECT_TRUE(file.ok) << e.name << ": texture file " << beside << " does not decode";
        auto embedded = eng::decodeEmbeddedImage(config->textureImageData);
        ASSERT_TRUE(embedded) << e.name << ": embedded texture does not decode";
        PictureSize inner = decodePicture(std::string(embedded->begin(), embedded->end()));
        EXPECT_TRUE(inner.ok) << e.name;
        EXPECT_EQ(inner.w, file.w) << e.name;
        EXPECT_EQ(inner.h, file.h) << e.name;
    }
    EXPECT_EQ(count, 12);
}

TEST(ContentPack, EveryParticleDefinitionLoadsAsTheGameLoadsItAndEmits) {
    eng::FileUtils::shared().setContentRoot(resourcesDir().string());
    eng::TextureCache::shared().removeAllTextures();
    eng::Director& director = eng::Director::shared();
    director.reset();
    eng::Ref<eng::Scene> scene = eng::Scene::create();
    director.runWithScene(scene);
    director.stepFrames(1);
    for (const auto& e : readManifest()) {
        if (!endsWith(e.name, ".plist")) continue;
        eng::Ref<eng::ParticleSystem> system = eng::ParticleSystem::create(e.name);
        ASSERT_TRUE(system) << e.name;
        EXPECT_FALSE(system->isInert()) << e.name;
        ASSERT_TRUE(system->getTexture()) << e.name << " has no texture";
        EXPECT_GT(system->getTexture()->pixelWidth(), 0) << e.name;
        scene->addChild(system.get());
        // The slowest emitter (the sleepy z's) starts one about every half second.
        director.stepFrames(40);
        EXPECT_GT(system->getParticleCount(), 0) << e.name << " emits nothing in its first 2/3 s";
        system->removeFromParent();
    }
    director.reset();
    eng::TextureCache::shared().removeAllTextures();
}

TEST(ContentPack, EverySoundDecodesAndTheLoopsJoinWithoutAJump) {
    const std::set<std::string> loops = {"Sounds/bg.wav", "Sounds/tummy_bg.wav",
                                         "Sounds/heartbeat.wav", "Sounds/ecg.wav"};
    int count = 0;
    for (const auto& e : readManifest()) {
        if (!endsWith(e.name, ".wav")) continue;
        ++count;
        std::string path = (resourcesDir() / e.name).string();
        SDL_AudioSpec audioSpec;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        ASSERT_TRUE(SDL_LoadWAV(path.c_str(), &audioSpec, &buffer, &length))
            << e.name << ": " << SDL_GetError();
        EXPECT_EQ(audioSpec.format, AUDIO_S16LSB) << e.name;
        EXPECT_EQ(audioSpec.channels, 1) << e.name;
        size_t n = length / 2;
        const auto* s = reinterpret_cast<const int16_t*>(buffer);
        double seconds = static_cast<double>(n) / audioSpec.freq;
        EXPECT_GT(seconds, 0.02) << e.name;
        EXPECT_LT(seconds, 40.0) << e.name;
        int peak = 0;
        for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        EXPECT_GT(peak, 1000) << e.name << " is (nearly) silent";
        EXPECT_LT(peak, 32767) << e.name << " clips";
        if (loops.count(e.name) && n > 2) {
            // The seam (last sample to first) must be no bigger a step than the sound's own steps.
            std::vector<int> steps;
            for (size_t i = 1; i < n; ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
            int p99 = steps[steps.size() * 99 / 100];
            EXPECT_LE(std::abs(s[0] - s[n - 1]), std::max(p99, 64))
                << e.name << " clicks at its loop point";
        } else if (n > 0) {
            // One-shot sounds start and end quietly (no click when they start or stop).
            EXPECT_LT(std::abs(static_cast<int>(s[0])), 1000) << e.name;
            EXPECT_LT(std::abs(static_cast<int>(s[n - 1])), 1000) << e.name;
        }
        SDL_FreeWAV(buffer);
    }
    EXPECT_EQ(count, 27);
}
