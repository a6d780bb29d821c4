// Reports from eight platform threads at once, through the native methods, while the engine
// thread drains: every report arrives, on the engine thread, in each thread's own order.
#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ads/KippoAdServiceX.h"
#include "ads_fixture.h"
#include "jni/AdsHandlerNatives.h"

extern "C" {
jboolean Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldDisplayInterstitial(JNIEnv*, jclass,
                                                                                  jstring);
void Java_com_vuzorizud_AdNetworks_ChartboostBridge_didCacheInterstitial(JNIEnv*, jclass, jstring);
}

namespace {

using dokkly::KippoAdServiceX;

class AdNativesThreads : public adstest::AdsPlatform {};

TEST_F(AdNativesThreads, ReportsFromEightThreadsAllArriveInPerThreadOrder) {
    constexpr int kThreads = 8;
    constexpr int kReports = 400;
    registerPlatform();
    KippoAdServiceX& ads = *KippoAdServiceX::sharedKippoAdServiceX();
    ads.NAS_Initialize();
    const std::thread::id engineThread = std::this_thread::get_id();
    std::atomic<bool> offEngineThread{false};
    // Runs on the engine thread only, so it needs no lock.
    size_t shows = 0;

    std::atomic<int> running{kThreads};
    std::atomic<bool> allAnswersYes{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            JNIEnv* env = eng::java::getEnv();
            for (int i = 0; i < kReports; ++i) {
                // The network id carries the thread and the report's number, so the order can
                // be checked; any id is accepted.
                const jint id = 1000 * (t + 1) + i;
                jstring placement = env->NewStringUTF(i % 2 ? "game_start" : "game_end");
                Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialReady(env, nullptr, id,
                                                                           placement);
                if (!Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldDisplayInterstitial(
                        env, nullptr, placement)) {
                    allAnswersYes = false;
                }
                Java_com_vuzorizud_AdNetworks_ChartboostBridge_didCacheInterstitial(env, nullptr,
                                                                                    placement);
                env->DeleteLocalRef(placement);
                if (i % 50 == 0) {
                    Java_com_vuzorizud_AdNetworks_AdsHandler_signInStatus(env, nullptr, 7);
                    Java_com_vuzorizud_AdNetworks_AdsHandler_bannerLoaded(env, nullptr, 8);
                }
            }
            // A Chartboost report too, so the engine thread has something to show.
            jstring start = env->NewStringUTF("game_start");
            Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialReady(env, nullptr, 6, start);
            env->DeleteLocalRef(start);
            --running;
        });
    }
    // The engine thread: frames that drain the queue and show what is ready, meanwhile.
    auto frame = [&] {
        eng::EngineThreadQueue::shared().post([&] {
            if (std::this_thread::get_id() != engineThread) offEngineThread = true;
        });
        eng::EngineThreadQueue::shared().drain();
        const size_t before = ads.readyNetworks("game_start").size();
        ads.NAS_ShowInterstitial("game_start");
        if (ads.readyNetworks("game_start").size() < before) ++shows;
    };
    while (running > 0) frame();
    for (auto& th : threads) th.join();
    // One show a frame: enough frames for every Chartboost report still waiting.
    for (int i = 0; i < kThreads; ++i) frame();

    EXPECT_FALSE(offEngineThread);
    EXPECT_TRUE(allAnswersYes);
    EXPECT_EQ(shows, static_cast<size_t>(kThreads)) << "each Chartboost report shows once";
    std::map<int, std::vector<int>> perThread;
    size_t total = 0;
    for (const char* placement : {"game_start", "game_end"}) {
        for (int id : ads.readyNetworks(placement)) {
            perThread[id / 1000].push_back(id % 1000);
            ++total;
        }
    }
    EXPECT_EQ(total, static_cast<size_t>(kThreads * kReports));
    ASSERT_EQ(perThread.size(), static_cast<size_t>(kThreads));
    for (auto& [thread, numbers] : perThread) {
        SCOPED_TRACE(thread);
        ASSERT_EQ(numbers.size(), static_cast<size_t>(kReports));
        // Each placement's list holds that thread's reports in the order sent.
        std::vector<int> odd, even;
        for (int n : numbers) (n % 2 ? odd : even).push_back(n);
        EXPECT_TRUE(std::is_sorted(odd.begin(), odd.end()));
        EXPECT_TRUE(std::is_sorted(even.begin(), even.end()));
    }
    EXPECT_EQ(jvm.liveStringChars(), 0u);
    EXPECT_EQ(jvm.liveLocalRefs(), 0u);
}

}  // namespace
