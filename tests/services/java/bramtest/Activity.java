package bramtest;

import android.content.Intent;

// The app's current activity: records what it is asked to start.
public class Activity {
    public Activity() {
        Intent.record("current activity");
    }

    public void startActivity(Intent intent) {
        Intent.record("startActivity " + intent.describe());
    }
}
