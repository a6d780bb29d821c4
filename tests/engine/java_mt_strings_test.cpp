// The in-process Java stand-in used by natives on many threads at once: each thread makes,
// reads, releases and deletes strings, as the platform side's callbacks do.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/java/Java.h"
#include "engine/java/LocalJvm.h"

namespace {

TEST(LocalJvmThreads, EightThreadsConvertStringsAtOnceWithoutLosingOrLeakingAny) {
    eng::java::LocalJvm jvm;
    eng::java::setVM(jvm.vm());
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Half the threads attach through the utility (and detach as they end).
            JNIEnv* env = t % 2 ? eng::java::getEnv() : jvm.env();
            if (env != jvm.env()) ++mismatches;
            for (int i = 0; i < kRounds; ++i) {
                std::string text = "game_start \xF0\x9F\x98\x80 " + std::to_string(t * kRounds + i);
                jstring s = eng::java::newStringUTF(env, text);
                // What a native method does with the placement string it is given.
                std::optional<std::string> back = eng::java::toStdString(env, s);
                if (!back || *back != text || env->GetStringLength(s) != jsize(text.size()) - 2)
                    ++mismatches;
                env->DeleteLocalRef(s);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(jvm.liveLocalRefs(), 0u);
    EXPECT_EQ(jvm.liveStringChars(), 0u);
    EXPECT_EQ(jvm.deletedRefs().size(), size_t{kThreads} * kRounds);
}

}  // namespace
