// Start-up to the first frame and peak memory, each in a fresh process of this program (a probe,
// see BenchRatios.h), at 600 x 800 with the built content pack and audio muted:
//   "launch": library init (the platform side registered, JNI_OnLoad, the audio engine), the
//             launch sequence (the renderer native init: surface, AppDelegate, title screen) and
//             the first frame drawn (nativeDrawFrame);
//   "visit":  the launch, then a visit to the reception by touch through the natives (Play, a
//             patient, the arrival), every frame drawn.
// Each probe prints its times and the process's peak resident size (VmHWM) before the library
// init, after the first frame and after the visit, and the heap in use (mallinfo2).
// The benchmark iterations take the probe's own time for the measured part (manual time), so
// process creation is not counted.
#include <benchmark/benchmark.h>

#include <jni.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "BenchGame.h"
#include "BenchRatios.h"
#include "desktop/PlatformSide.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/java/LocalJvm.h"
#include "engine/res/FileUtils.h"
#include "engine/res/TextureCache.h"
#include "engine/scene/Director.h"
#include "jni/RendererHost.h"

extern "C" {
jint JNI_OnLoad(JavaVM* vm, void* reserved);
void Java_dokkly_engine_GameRenderer_nativeInit(JNIEnv*, jclass, jint, jint);
void Java_dokkly_engine_GameRenderer_nativeDrawFrame(JNIEnv*, jclass);
void Java_dokkly_engine_GameRenderer_nativeTouch(JNIEnv*, jclass, jint, jint, jfloat, jfloat);
}

namespace {

constexpr int kW = 600, kH = 800;
// Frames the visit steps after the first: 1.5 s, a tap, 2 s, a tap, 5 s.
constexpr int kVisitFrames = 90 + 2 + 120 + 2 + 300;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The peak resident size of this process so far. Not ru_maxrss: Linux carries that over exec
// from the process that spawned the probe, while the address space's own high-water mark
// (VmHWM) starts with the new program.
double peakRssMb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    }
    std::fclose(f);
    return double(kb) / 1024.0;
}

double heapMb() {
    struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// The launch as the host does it; prints its figures. With `visit`, goes on to the reception.
int launch(bool visit) {
    double rssBefore = peakRssMb();
    eng::setLogToStderr(false);
    Clock::time_point start = Clock::now();

    eng::java::LocalJvm jvm;
    desktop::PlatformSide platform(jvm, desktop::PlatformSide::Settings{});
    eng::FileUtils::shared().setContentRoot(dokkly::bench::resourcesDir());
    JNI_OnLoad(jvm.vm(), nullptr);
    eng::AudioEngine::shared().init(/*mute=*/true);
    double libraryMs = msSince(start);

    Clock::time_point t = Clock::now();
    Java_dokkly_engine_GameRenderer_nativeInit(jvm.env(), nullptr, kW, kH);
    double launchMs = msSince(t);
    t = Clock::now();
    Java_dokkly_engine_GameRenderer_nativeDrawFrame(jvm.env(), nullptr);
    double firstFrameMs = msSince(t);
    double totalMs = msSince(start);
    double rssLaunch = peakRssMb();

    std::printf("library_ms=%.3f\nlaunch_ms=%.3f\nfirst_frame_ms=%.3f\nstartup_ms=%.3f\n",
                libraryMs, launchMs, firstFrameMs, totalMs);
    std::printf("rss_before_mb=%.2f\nrss_launch_mb=%.2f\nheap_launch_mb=%.2f\n", rssBefore,
                rssLaunch, heapMb());
    std::printf("textures_launch=%zu\n", eng::TextureCache::shared().size());

    if (visit) {
        t = Clock::now();
        int stepped = 0;
        auto frames = [&](double seconds) {
            for (int i = 0; i < int(seconds * 60 + 0.5); ++i, ++stepped) {
                Java_dokkly_engine_GameRenderer_nativeDrawFrame(jvm.env(), nullptr);
            }
        };
        // x, y as fractions of the window from its lower-left corner; the natives take pixels
        // from the top-left.
        auto tap = [&](float fx, float fy) {
            float x = fx * kW, y = (1 - fy) * kH;
            Java_dokkly_engine_GameRenderer_nativeTouch(jvm.env(), nullptr, 0, 0, x, y);
            frames(1 / 60.0);
            Java_dokkly_engine_GameRenderer_nativeTouch(jvm.env(), nullptr, 2, 0, x, y);
            frames(1 / 60.0);
        };
        frames(1.5);
        tap(0.4f, 0.4f);  // Play
        frames(2);
        tap(0.7f, 0.5f);  // the patient right of the middle
        frames(5);        // the transition and the arrival
        double visitMs = msSince(t);
        if (stepped != kVisitFrames) std::fprintf(stderr, "visit probe: %d frames\n", stepped);
        eng::Scene* scene = eng::Director::shared().getRunningScene();
        std::string name = scene ? scene->name() : "";
        std::printf("visit_ms=%.3f\nvisit_frames=%d\nscene=%s\n", visitMs, stepped, name.c_str());
        std::printf("rss_visit_mb=%.2f\nheap_visit_mb=%.2f\ntextures_visit=%zu\n", peakRssMb(),
                    heapMb(), eng::TextureCache::shared().size());
        if (name != "DocTableScene") {
            std::fprintf(stderr, "visit probe: ended on '%s', not the reception\n", name.c_str());
            dokkly::host::shutdown();
            return 1;
        }
    }
    dokkly::host::shutdown();
    std::fflush(stdout);
    return 0;
}

int launchProbe() {
    return launch(false);
}
int visitProbe() {
    return launch(true);
}

std::map<std::string, std::string> parse(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        auto eq = line.find('=');
        if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

// Runs `probe` once an iteration; the iteration's time is the probe's `timeKey`; the last
// probe's figures become counters.
void runProbe(benchmark::State& state, const char* probe, const char* timeKey) {
    std::map<std::string, std::string> figures;
    for (auto _ : state) {
        std::string out;
        if (!dokkly::bench::runProbe(probe, out)) {
            state.SkipWithError("the probe failed");
            return;
        }
        figures = parse(out);
        if (!figures.count(timeKey)) {
            state.SkipWithError("the probe printed no time");
            return;
        }
        state.SetIterationTime(std::stod(figures[timeKey]) / 1e3);
    }
    for (const auto& [key, value] : figures) {
        if (key == "scene") continue;
        state.counters[key] = std::stod(value);
    }
}

void BM_StartUp(benchmark::State& state) {
    runProbe(state, "launch", "startup_ms");
}
void BM_VisitToReception(benchmark::State& state) {
    runProbe(state, "visit", "visit_ms");
}

BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisitToReception)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

using dokkly::bench::budget;
const bool kProbes =
    dokkly::bench::probe("launch", launchProbe) && dokkly::bench::probe("visit", visitProbe) &&
    budget("BM_StartUp/iterations:1/manual_time", 1.0, 0.25, "start-up to the first frame / 1 s") &&
    budget("BM_VisitToReception/iterations:1/manual_time",
           kVisitFrames* dokkly::bench::kFrameBudget, 0.25,
           "visit to the reception (ms: its " + std::to_string(kVisitFrames) +
               " frames), a frame / 16.7 ms");

}  // namespace
