// Stub of the Android class of the same name (see android/content/Context.java).
package android.os;

public final class Bundle {}
