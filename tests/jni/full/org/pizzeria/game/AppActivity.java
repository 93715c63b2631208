package org.pizzeria.game;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * A host activity with every static method the game calls. Each call is recorded; the
 * answers are the opposite of the game's fallbacks, so a fallback is easy to tell apart.
 */
public class AppActivity {
    public static String variant() { return "full"; }
    public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());

    public static boolean canSaveImg = false;
    public static String captureImgPath = "photo.jpg";
    public static boolean nativeAdReady = false;
    public static boolean videoReady = true;
    /** When not null, playVideo reports this result from a thread of its own. */
    public static Integer videoResult = null;

    public static void reset() {
        calls.clear();
        videoResult = null;
    }

    public static void share() { calls.add("share"); }
    public static void comment() { calls.add("comment"); }
    public static boolean checkCanSaveImg() { calls.add("checkCanSaveImg"); return canSaveImg; }
    public static String getCaptureImgPath() { calls.add("getCaptureImgPath"); return captureImgPath; }
    public static void flushCameraEnviroment(String path) { calls.add("flushCameraEnviroment " + path); }
    public static void sendEmail(String path) { calls.add("sendEmail " + path); }
    public static void showParentsMail() { calls.add("showParentsMail"); }
    public static void ExitGame() { calls.add("ExitGame"); }
    public static void hideBannerAD() { calls.add("hideBannerAD"); }
    public static void showInterstitialAd() { calls.add("showInterstitialAd"); }
    public static boolean hasNaiveAd() { calls.add("hasNaiveAd"); return nativeAdReady; }
    public static void showNativeAd(int x, int y, int w, int h) { calls.add("showNativeAd " + x + " " + y + " " + w + " " + h); }
    public static void hideNativeAd() { calls.add("hideNativeAd"); }
    public static boolean hasVideoAd() { calls.add("hasVideoAd"); return videoReady; }

    public static void playVideo(String key) {
        calls.add("playVideo " + key);
        if (videoResult == null) return;
        final int result = videoResult;
        Thread player = new Thread(() -> watchVideoComplete(result, key), "video-player");
        player.start();
        try {
            player.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    public static native void watchVideoComplete(int result, String key);
    public static native float[] getContentDesignSize();
}
