/*
 * Watches the game's calls into Java and answers ad requests as a network would, after a fixed
 * delay. onPlatformCall() sorts the calls: analytics events supply placements and confirm shows,
 * request calls go through requestInterstitial() or requestBanner() to schedule(), and show calls
 * are remembered until their event. The queue is emptied by advance() on the caller's thread or by
 * runThread() on its own, and both pass answers to send(), which calls the native methods. The
 * mutex covers the queue, the game clock and the stop flag; the placement and show state belongs
 * to the engine thread alone.
 */
#include "desktop/AdsSimulator.h"

#include <chrono>
#include <utility>

#include "ads/KippoAdServiceX.h"
#include "bridges/AdsHandlerClass.h"
#include "bridges/ChartboostX.h"
#include "engine/base/Log.h"
#include "engine/java/Java.h"
#include "jni/AdsHandlerNatives.h"

namespace desktop {
namespace {

using dokkly::KippoAdServiceX;
using eng::java::JavaCall;
using Ads = KippoAdServiceX;

// JNI signatures shared by the method table: one string argument or none, both returning void.
constexpr char kText[] = "(Ljava/lang/String;)V";
constexpr char kNone[] = "()V";

// Null when the argument is missing or not a string. The pointer leads into the call and is valid
// only as long as the call is.
const std::string* textArg(const JavaCall& call, size_t index) {
    if (index >= call.args.size()) return nullptr;
    return std::get_if<std::string>(&call.args[index]);
}

// The network id of a name from the mediation's table, or nullopt.
std::optional<int> networkByName(std::string_view name) {
    for (int id = -1; id <= 17; ++id) {
        // Ids 0, 3 and 13 are never returned, even if their name matches; otherwise the lowest
        // matching id wins.
        if (name == Ads::getNetworkName(id) && id != 0 && id != 3 && id != 13) return id;
    }
    return std::nullopt;
}

// Splits an interstitial event label "Interstitial <network> <placement>".
bool parseInterstitialLabel(const std::string& label, int& networkId, std::string& placement) {
    constexpr std::string_view prefix = "Interstitial ";
    if (label.rfind(prefix, 0) != 0) return false;
    const std::string rest = label.substr(prefix.size());
    // The first space ends the network name, so that name is a single word, while the placement
    // keeps any further spaces: "Interstitial A b c" gives A and "b c".
    const size_t space = rest.find(' ');
    if (space == std::string::npos) return false;
    auto id = networkByName(rest.substr(0, space));
    // Both outputs are written only after every check has passed.
    if (!id) return false;
    networkId = *id;
    placement = rest.substr(space + 1);
    return true;
}

}  // namespace

// The thread starts in the body, when all members, the mutex and queue among them, are already
// built. With the game clock or mode Off there is none.
AdsSimulator::AdsSimulator(Mode mode, Clock clock) : mode_(mode), clock_(clock) {
    if (clock_ == Clock::Wall && mode_ != Mode::Off) thread_ = std::thread([this] { runThread(); });
}

// Setting the flag under the mutex keeps the thread from missing it between its check and its
// wait. The join also waits for an answer being sent at that moment.
AdsSimulator::~AdsSimulator() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// Takes no lock: onPlatformCall() reads the callback on the engine thread, so it must not be
// replaced from another one meanwhile.
void AdsSimulator::setShownCallback(ShownCallback callback) {
    shown_ = std::move(callback);
}

// An answer already taken out for sending is no longer counted.
size_t AdsSimulator::pendingAnswers() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void AdsSimulator::onPlatformCall(const JavaCall& call) {
    const bool adsHandler = call.classPath == kAdsHandlerClass;
    const bool chartboost = call.classPath == ChartboostX::kBridgeClass;
    if (!adsHandler && !chartboost) return;
    const std::string& m = call.method;

    if (adsHandler && m == "GASendEvent") {
        const std::string* action = textArg(call, 1);
        const std::string* label = textArg(call, 2);
        int id = 0;
        std::string placement;
        // Other analytics events pass through here too; those whose label does not name an
        // interstitial are ignored.
        if (!action || !label || !parseInterstitialLabel(*label, id, placement)) return;
        if (*action == "Ad Requested") {
            // Replaces a placement that no request has taken yet.
            requestedPlacement_[id] = placement;
        } else if (*action == "Ad Show Call" && showing_ == id) {
            // Cleared before the callback, so one show call is reported once and a repeated event
            // does nothing.
            showing_.reset();
            eng::log("ads simulator: interstitial shown | Network: %s | Placement: %s",
                     Ads::getNetworkName(id), placement.c_str());
            if (shown_) shown_(id, placement);
        }
        return;
    }

    if (chartboost) {
        if (m == "cacheInterstitial") {
            requestInterstitial(Ads::kChartboost, takeRequestedPlacement(Ads::kChartboost));
        } else if (m == "showInterstitial") {
            // Only remembers the network; nothing is reported until an "Ad Show Call" event names
            // the same one.
            showing_ = Ads::kChartboost;
        }
        return;
    }

    if (m == "cacheDigitalVideoAds") {
        requestInterstitial(Ads::kDriverDigital, takeRequestedPlacement(Ads::kDriverDigital));
    } else if (m == "initHZInterstitial" || m == "initHZIncentivizedAd") {
        requestInterstitial(Ads::kHeyzap, takeRequestedPlacement(Ads::kHeyzap));
    } else if (m == "adMobInitializeBanner") {
        requestBanner(Ads::kAdMob);
    } else if (m == "startLeadBoltServices") {
        requestBanner(Ads::kLeadbolt);
    } else if (m == "IM_InitBanner") {
        requestBanner(Ads::kInMobi);
    } else if (m == "presentDigitalVideoAds") {
        showing_ = Ads::kDriverDigital;
    } else if (m == "adMobPresentInterstaial") {
        showing_ = Ads::kAdMob;
    } else if (m == "showHZInterstitial" || m == "showHZIncentivizedAd") {
        showing_ = Ads::kHeyzap;
    }
}

// Hands the placement over and forgets it, so one event serves one request. A second request
// without a new event gets an empty string, which requestInterstitial() does not answer.
std::string AdsSimulator::takeRequestedPlacement(int networkId) {
    auto found = requestedPlacement_.find(networkId);
    if (found == requestedPlacement_.end()) return {};
    std::string placement = std::move(found->second);
    requestedPlacement_.erase(found);
    return placement;
}

void AdsSimulator::requestInterstitial(int networkId, std::string placement) {
    if (placement.empty()) {
        eng::log("ads simulator: a %s interstitial request with no placement, not answered",
                 Ads::getNetworkName(networkId));
        return;
    }
    // The mode is constant, so at most one of the two branches runs and the placement is moved
    // once. With mode Off neither does.
    if (mode_ == Mode::Simulate)
        schedule(Answer::InterstitialReady, networkId, std::move(placement));
    if (mode_ == Mode::Fail) schedule(Answer::InterstitialFailed, networkId, std::move(placement));
}

void AdsSimulator::requestBanner(int networkId) {
    if (mode_ == Mode::Simulate) schedule(Answer::BannerLoaded, networkId, {});
    if (mode_ == Mode::Fail) schedule(Answer::BannerFailed, networkId, {});
}

// Callers hold the mutex, which guards gameTime_. The wall clock reads the steady clock, so a
// change of the system time does not shift answers.
double AdsSimulator::now() const {
    if (clock_ == Clock::Game) return gameTime_;
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void AdsSimulator::schedule(Answer answer, int networkId, std::string placement) {
    {
        std::lock_guard lock(mutex_);
        // A request at game time 2.5 is due at 3.5. Appending keeps the queue in due order,
        // because the clock does not run backwards.
        pending_.push_back({now() + kAnswerDelay, answer, networkId, std::move(placement)});
    }
    // Wakes the answering thread if it sleeps on an empty queue; with the game clock nobody waits.
    wake_.notify_all();
}

void AdsSimulator::advance(double seconds) {
    if (clock_ != Clock::Game) return;
    std::vector<Pending> due;
    {
        std::lock_guard lock(mutex_);
        // The comparison below allows a tiny tolerance, since sixty steps of 1/60 may add up to
        // just under 1 and would otherwise delay an answer by a frame.
        gameTime_ += seconds;
        // The delay is the same for every answer, so the queue is in due order.
        size_t n = 0;
        while (n < pending_.size() && pending_[n].due <= gameTime_ + 1e-9) ++n;
        due.assign(std::make_move_iterator(pending_.begin()),
                   std::make_move_iterator(pending_.begin() + static_cast<ptrdiff_t>(n)));
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(n));
    }
    // Sent after the lock is released, so a native that leads back into schedule() or
    // pendingAnswers() cannot deadlock.
    for (const Pending& p : due) send(p);
}

void AdsSimulator::runThread() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (pending_.empty()) {
            // Both waits go back to the loop's start, so a spurious wake-up or a stop request is
            // checked again before anything is sent.
            wake_.wait(lock);
            continue;
        }
        const double wait = pending_.front().due - now();
        if (wait > 0) {
            // A new request may end this wait early; the first entry is still the earliest, and
            // only the remaining time is computed anew.
            wake_.wait_for(lock, std::chrono::duration<double>(wait));
            continue;
        }
        // Moved out of the queue before unlocking, because a request arriving during the send may
        // reallocate the vector.
        Pending p = std::move(pending_.front());
        pending_.erase(pending_.begin());
        lock.unlock();
        send(p);
        lock.lock();
    }
}

void AdsSimulator::send(const Pending& p) {
    JNIEnv* env = eng::java::getEnv();
    if (!env) {
        eng::log("ads simulator: no Java environment, answer for %s dropped",
                 Ads::getNetworkName(p.networkId));
        return;
    }
    switch (p.answer) {
        case Answer::InterstitialReady:
        case Answer::InterstitialFailed: {
            jstring placement = eng::java::newStringUTF(env, p.placement);
            if (p.answer == Answer::InterstitialReady) {
                Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialReady(env, nullptr,
                                                                           p.networkId, placement);
            } else {
                Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialFailedToLoad(
                    env, nullptr, p.networkId, placement);
            }
            // A native thread does not return to Java after each answer, so its local references
            // would pile up without this.
            if (placement) env->DeleteLocalRef(placement);
            break;
        }
        case Answer::BannerLoaded:
            Java_com_vuzorizud_AdNetworks_AdsHandler_bannerLoaded(env, nullptr, p.networkId);
            break;
        case Answer::BannerFailed:
            Java_com_vuzorizud_AdNetworks_AdsHandler_bannerFailedToLoad(env, nullptr, p.networkId);
            break;
    }
}

const std::vector<AdsSimulator::Method>& AdsSimulator::adMethods() {
    static const std::vector<Method> methods = {
        {kAdsHandlerClass, "adMobInitializeBanner", kText},
        {kAdsHandlerClass, "adMobHideBanner", kNone},
        {kAdsHandlerClass, "adMobPresentInterstaial", kNone},
        {kAdsHandlerClass, "cacheDigitalVideoAds", kNone},
        {kAdsHandlerClass, "presentDigitalVideoAds", kNone},
        {kAdsHandlerClass, "initHZInterstitial", "(Ljava/lang/String;I)V"},
        {kAdsHandlerClass, "showHZInterstitial", kText},
        {kAdsHandlerClass, "initHZIncentivizedAd", kNone},
        {kAdsHandlerClass, "showHZIncentivizedAd", kNone},
        {kAdsHandlerClass, "startLeadBoltServices", kText},
        {kAdsHandlerClass, "hideLeadBoltBannerAd", kNone},
        {kAdsHandlerClass, "IM_InitBanner", "(Ljava/lang/String;J)V"},
        {ChartboostX::kBridgeClass, "setAppId", kText},
        {ChartboostX::kBridgeClass, "setAppSignature", kText},
        {ChartboostX::kBridgeClass, "install", kNone},
        {ChartboostX::kBridgeClass, "cacheInterstitial", kText},
        {ChartboostX::kBridgeClass, "showInterstitial", kText},
        {ChartboostX::kBridgeClass, "cacheMoreApps", kNone},
        {ChartboostX::kBridgeClass, "showMoreApps", kNone},
    };
    return methods;
}

// Works on a copy, so the original call keeps its real argument. Each string argument of the
// matching call is replaced, whatever its position.
JavaCall AdsSimulator::redactedForTrace(const JavaCall& call) {
    JavaCall copy = call;
    if (call.classPath == ChartboostX::kBridgeClass && call.method == "setAppSignature") {
        for (auto& arg : copy.args) {
            if (std::holds_alternative<std::string>(arg)) arg = std::string("<secret>");
        }
    }
    return copy;
}

}  // namespace desktop
