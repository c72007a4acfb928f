package android.content;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

// A stand-in for the Android class with the members the share bridge uses.
// Every call is written to `calls`, one line each, in order; the method
// named in `failIn` throws instead of doing its work.
public class Intent {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String ACTION_CHOOSER = "android.intent.action.CHOOSER";
    public static final String EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    public static final String EXTRA_TITLE = "android.intent.extra.TITLE";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";

    public static List<String> calls = new ArrayList<>();
    public static String failIn = "";
    // Every intent made, weakly: once native code lets go, they can be collected.
    private static List<WeakReference<Intent>> made = new ArrayList<>();

    public String action;
    public String type;
    public Map<String, String> extras = new LinkedHashMap<>();
    public Intent target;
    public CharSequence chooserTitle;

    public static void record(String line) {
        calls.add(line.replace("\n", "\\n"));
    }

    public static void reset() {
        calls.clear();
        failIn = "";
        made.clear();
    }

    // How many intents made since reset() are still reachable after collecting.
    public static int stillReachable() throws InterruptedException {
        int alive = 0;
        for (int round = 0; round < 20; ++round) {
            System.gc();
            alive = 0;
            for (WeakReference<Intent> w : made)
                if (w.get() != null)
                    ++alive;
            if (alive == 0)
                break;
            Thread.sleep(10);
        }
        return alive;
    }

    public static String report() {
        return String.join("\n", calls);
    }

    private static void maybeFail(String method) {
        if (failIn.equals(method))
            throw new IllegalStateException(method + " refused");
    }

    public Intent() {
        made.add(new WeakReference<>(this));
        record("new Intent");
        maybeFail("<init>");
    }

    private Intent(boolean quiet) {
        made.add(new WeakReference<>(this));
    }

    public Intent setAction(String a) {
        record("setAction " + a);
        maybeFail("setAction");
        action = a;
        return this;
    }

    public Intent setType(String t) {
        record("setType " + t);
        maybeFail("setType");
        type = t;
        return this;
    }

    public Intent putExtra(String key, String value) {
        record("putExtra " + key + "=" + value);
        maybeFail("putExtra");
        extras.put(key, value);
        return this;
    }

    public static Intent createChooser(Intent target, CharSequence title) {
        record("createChooser " + title);
        maybeFail("createChooser");
        Intent chooser = new Intent(true);
        chooser.action = ACTION_CHOOSER;
        chooser.target = target;
        chooser.chooserTitle = title;
        return chooser;
    }

    public String describe() {
        String s = "action=" + action + " type=" + type + " extras=" + extras;
        if (chooserTitle != null)
            s += " title=" + chooserTitle;
        if (target != null)
            s += " target=[" + target.describe() + "]";
        return s;
    }
}
