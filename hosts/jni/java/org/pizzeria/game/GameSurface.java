package org.pizzeria.game;

/**
 * The game's engine, driven by the host on one thread of its choice (the game thread):
 * start it once with the frame size, then call {@link #frame} once per display frame.
 * The natives come from the library "pizzeria_jni".
 */
public final class GameSurface {
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    private GameSurface() {}

    /**
     * Launches the game in a frame of width x height pixels. resourceRoot holds the game's
     * "res" folder; writableFolder receives saved values and pictures (null: defaults).
     * A second call only takes the new frame size. False when the game could not start.
     */
    public static native boolean start(int width, int height, String resourceRoot, String writableFolder);

    /** One frame; false when the game has ended or was not started. */
    public static native boolean frame();

    public static native void pause();

    public static native void resume();

    /** A finger at frame pixel (x, y), top-left origin; phase one of TOUCH_*. */
    public static native void touch(int phase, int id, float x, float y);

    public static native void backKey();
}
