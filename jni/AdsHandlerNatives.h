// The native methods of the platform side's AdsHandler class (defined in AdsHandlerNatives.cpp),
// declared for native callers that play the platform side: the desktop ads simulator and tests.
// Each may be called on any thread with that thread's JNIEnv; it posts its report to the engine
// thread.
#pragma once

#include <jni.h>

extern "C" {
JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialReady(JNIEnv*, jclass,
                                                                                  jint, jstring);
JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialFailedToLoad(JNIEnv*,
                                                                                         jclass,
                                                                                         jint,
                                                                                         jstring);
JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_bannerLoaded(JNIEnv*, jclass, jint);
JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_bannerFailedToLoad(JNIEnv*, jclass,
                                                                                   jint);
JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_showNativeMessageBox(JNIEnv*,
                                                                                     jclass,
                                                                                     jstring,
                                                                                     jstring);
JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_checkApplicationInstalled(JNIEnv*,
                                                                                          jclass,
                                                                                          jint);
JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_signInStatus(JNIEnv*, jclass, jint);
JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_AdsHandler_rewardUser(JNIEnv*, jclass);
}
