package bramtest;

import android.content.Intent;

// An activity that cannot start the share sheet.
public class RefusingActivity {
    public void startActivity(Intent intent) {
        Intent.record("startActivity refused");
        throw new SecurityException("no activity may start now");
    }
}
