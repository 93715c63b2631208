package org.pizzeria.game;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * A host activity that lacks some of the game's methods: share, checkCanSaveImg,
 * getCaptureImgPath, hasNaiveAd and hasVideoAd are missing, showNativeAd has the wrong
 * signature, comment throws, and getContentDesignSize is not declared.
 */
public class AppActivity {
    public static String variant() { return "lacking"; }
    public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());

    public static boolean canSaveImg = false;
    public static String captureImgPath = "photo.jpg";
    public static boolean nativeAdReady = false;
    public static boolean videoReady = true;
    public static Integer videoResult = null;

    public static void reset() {
        calls.clear();
        videoResult = null;
    }

    public static void comment() {
        calls.add("comment");
        throw new IllegalStateException("no store on this device");
    }
    public static void flushCameraEnviroment(String path) { calls.add("flushCameraEnviroment " + path); }
    public static void sendEmail(String path) { calls.add("sendEmail " + path); }
    public static void showParentsMail() { calls.add("showParentsMail"); }
    public static void ExitGame() { calls.add("ExitGame"); }
    public static void hideBannerAD() { calls.add("hideBannerAD"); }
    public static void showInterstitialAd() { calls.add("showInterstitialAd"); }
    public static void showNativeAd(long x, long y, long w, long h) { calls.add("showNativeAd(long) " + x); }
    public static void hideNativeAd() { calls.add("hideNativeAd"); }
    public static void playVideo(String key) { calls.add("playVideo " + key); }

    public static native void watchVideoComplete(int result, String key);
}
