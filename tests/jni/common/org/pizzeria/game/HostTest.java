package org.pizzeria.game;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/**
 * Runs the game library in this JVM with the AppActivity on the class path (the full one or
 * the one lacking methods): drives frames through GameSurface, makes the game call the host
 * through the probe natives, and checks what arrives on either side.
 *
 * Usage: HostTest full|lacking RESOURCE_ROOT
 */
public final class HostTest {
    // ---- probe natives of the test library: the game side of the bridge
    /** Runs one bridge operation by name; answers queries as text. */
    static native String call(String op, String text, int x, int y, int w, int h);
    /** Starts recording watched-video notices, failed-video messages and input. */
    static native void installProbe();
    static native String[] notices();
    static native int failedVideoMessages();
    static native String[] inputSeen();
    static native long totalFrames();
    /** "x y w h" of the native ad's backing layer in the running scene, or "". */
    static native String backingLayer();

    private static int checks = 0;
    private static final List<String> failures = new ArrayList<>();

    private static void check(boolean ok, String what) {
        ++checks;
        if (!ok) failures.add(what);
    }

    private static void checkEquals(Object expected, Object actual, String what) {
        boolean same = expected instanceof Object[]
                ? Arrays.equals((Object[]) expected, (Object[]) actual)
                : java.util.Objects.equals(expected, actual);
        String shown = actual instanceof Object[] ? Arrays.toString((Object[]) actual) : String.valueOf(actual);
        String wanted = expected instanceof Object[] ? Arrays.toString((Object[]) expected) : String.valueOf(expected);
        check(same, what + ": expected " + wanted + ", got " + shown);
    }

    private static String op(String name) { return call(name, null, 0, 0, 0, 0); }
    private static String op(String name, String text) { return call(name, text, 0, 0, 0, 0); }

    private static List<String> recorded(Runnable r) {
        AppActivity.reset();
        r.run();
        return new ArrayList<>(AppActivity.calls);
    }

    private static void frames(int n) {
        for (int i = 0; i < n; ++i) check(GameSurface.frame(), "a scene runs at frame " + i);
    }

    private static void onThread(Runnable r) throws InterruptedException {
        Thread t = new Thread(r, "host-thread");
        t.start();
        t.join();
    }

    static final String PIZZA = "\uD83C\uDF55";  // outside the BMP: four UTF-8 bytes

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: HostTest full|lacking RESOURCE_ROOT");
            System.exit(2);
        }
        final boolean full = args[0].equals("full");
        checkEquals(args[0], AppActivity.variant(), "the AppActivity on the class path");
        System.loadLibrary("pizzeria_jni_test");
        Path data = Files.createTempDirectory("pizzeria-jni-");
        try {
            run(full, args[1], data);
        } finally {
            try (Stream<Path> walk = Files.walk(data)) {
                walk.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
            } catch (IOException ignored) {
            }
        }
        if (!failures.isEmpty()) {
            for (String f : failures) System.out.println("FAIL: " + f);
            System.out.println(failures.size() + " of " + checks + " checks failed (" + args[0] + " host)");
            System.exit(1);
        }
        System.out.println("OK: " + checks + " checks passed (" + args[0] + " host)");
    }

    private static void run(boolean full, String resourceRoot, Path data) throws Exception {
        // ---- start and frames
        check(GameSurface.start(1136, 640, resourceRoot, data.toString()), "start");
        installProbe();
        long before = totalFrames();
        frames(10);
        checkEquals(before + 10, totalFrames(), "frames run");
        check(GameSurface.start(1136, 640, resourceRoot, data.toString()), "a second start keeps the game");
        frames(1);
        checkEquals(before + 11, totalFrames(), "frames after a second start");

        if (full) {
            float[] size = AppActivity.getContentDesignSize();
            checkEquals("[1136.0, 640.0]", Arrays.toString(size), "design size (1136 x 640 frame)");
            final float[][] seen = new float[1][];
            onThread(() -> seen[0] = AppActivity.getContentDesignSize());
            checkEquals("[1136.0, 640.0]", Arrays.toString(seen[0]), "design size from another thread");
        }

        // ---- host calls with their arguments
        final String picture = data.resolve("caf\u00e9 " + PIZZA + ".jpg").toString();
        checkEquals(full ? List.of("share") : List.of(), recorded(() -> op("share", "text")), "share");
        checkEquals(List.of("hideBannerAD"), recorded(() -> op("hideBannerAD")), "hideBannerAD");
        checkEquals(List.of("comment"), recorded(() -> op("comment")), "comment");
        // After a throwing host method the next calls still work.
        checkEquals(List.of("showParentsMail"), recorded(() -> op("showParentsMail")), "showParentsMail");
        checkEquals(List.of("ExitGame"), recorded(() -> op("ExitGame")), "ExitGame");
        checkEquals(List.of("showInterstitialAd"), recorded(() -> op("showPopAD")), "showPopAD");
        checkEquals(List.of("flushCameraEnviroment " + picture), recorded(() -> op("flushCapturePicture", picture)),
                "flushCapturePicture");
        checkEquals(List.of("sendEmail " + picture), recorded(() -> op("shareToEmail", picture)), "shareToEmail");
        checkEquals(List.of("playVideo Video_Reward"), recorded(() -> op("playVideo", "Video_Reward")), "playVideo");
        checkEquals(full ? List.of("showNativeAd 100 50 400 200") : List.of(),
                recorded(() -> call("ShowNativeAdWithRect", null, 100, 50, 400, 200)), "ShowNativeAdWithRect");
        frames(6);
        checkEquals("100 50 400 200", backingLayer(), "backing layer under the native ad");
        checkEquals(List.of("hideNativeAd"), recorded(() -> op("HideNativeAd")), "HideNativeAd");
        checkEquals("", backingLayer(), "backing layer after hiding");

        // ---- queries: the host's answers, or the fallbacks
        checkEquals(full ? "false" : "true", op("checkCanSaveImg"), "checkCanSaveImg");
        checkEquals("false", op("HaveNativeAd"), "HaveNativeAd");
        checkEquals(full ? "true" : "false", op("canPlayVideo"), "canPlayVideo");
        if (full) {
            AppActivity.captureImgPath = "shots/p" + PIZZA + ".jpg";
            checkEquals("shots/p" + PIZZA + ".jpg", op("getCaptureImgPath"), "getCaptureImgPath");
            AppActivity.captureImgPath = data.resolve("inside.jpg").toString();
            checkEquals("inside.jpg", op("getCaptureImgPath"), "getCaptureImgPath inside the writable folder");
            for (String bad : new String[] {null, "", "/etc/outside.jpg", "../outside.jpg", "a\u0000b.jpg"}) {
                AppActivity.captureImgPath = bad;
                checkEquals("", op("getCaptureImgPath"), "getCaptureImgPath for \"" + bad + "\" is refused");
            }
        } else {
            checkEquals("", op("getCaptureImgPath"), "getCaptureImgPath without the method is empty");
        }

        // ---- rewarded videos: results from host threads reach the game thread
        onThread(() -> AppActivity.watchVideoComplete(0, "Video_Reward"));
        checkEquals(new String[0], notices(), "nothing posted before the next frame");
        frames(1);
        checkEquals(new String[] {"Video_Reward"}, notices(), "watched video posted at the next frame");
        onThread(() -> {
            AppActivity.watchVideoComplete(0, "Video_Reward2");
            AppActivity.watchVideoComplete(0, null);
            AppActivity.watchVideoComplete(0, "Vid\u00e9o " + PIZZA);
        });
        frames(1);
        checkEquals(new String[] {"Video_Reward", "Video_Reward2", "", "Vid\u00e9o " + PIZZA}, notices(),
                "every result before a frame arrives, keys unchanged");
        onThread(() -> AppActivity.watchVideoComplete(1, "Video_Reward"));
        frames(5);  // the frame that takes the result over counts towards the 0.1 s
        checkEquals(0, failedVideoMessages(), "no message before 0.1 s");
        frames(1);
        checkEquals(1, failedVideoMessages(), "failed video message after 0.1 s");
        checkEquals(4, notices().length, "a failed video posts nothing");
        if (full) {
            AppActivity.reset();
            AppActivity.videoResult = 0;
            op("playVideo", "Video_Reward");
            frames(1);
            checkEquals(5, notices().length, "the host's own report after playVideo");
            checkEquals("Video_Reward", notices()[4], "its key");
        }

        // ---- input: frame pixels, top-left origin, to design points
        GameSurface.touch(GameSurface.TOUCH_BEGAN, 1, 100, 600);
        GameSurface.touch(GameSurface.TOUCH_MOVED, 1, 110, 590);
        GameSurface.touch(GameSurface.TOUCH_ENDED, 1, 110, 590);
        GameSurface.touch(9, 1, 0, 0);
        GameSurface.touch(GameSurface.TOUCH_BEGAN, 2, Float.NaN, 1);
        GameSurface.backKey();
        checkEquals(new String[0], inputSeen(), "input waits for the next frame");
        frames(1);
        checkEquals(new String[] {"began 1 100 40", "moved 1 110 50", "ended 1 110 50", "back pressed", "back released"},
                inputSeen(), "touches and the back key");

        // ---- pause and resume
        GameSurface.pause();
        long paused = totalFrames();
        GameSurface.frame();
        checkEquals(paused, totalFrames(), "no frame runs while paused");
        GameSurface.resume();
        frames(1);
        checkEquals(paused + 1, totalFrames(), "frames run again after resume");
    }
}
