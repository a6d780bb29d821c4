// Stand-in for the platform side's GameCenter class: only its native cloud-data report, which
// the game ignores.
package com.android.googleplayservices;

public final class GameCenter {
    private GameCenter() {}

    public static native void cloudDataReceived(String data);
}
