// The key that raised this event, its name, and which keys the keyboard state holds down.
FILE *f = fopen("report.txt", "a");
char *state = GetKeyState();
fprintf(f, "key %d %s a %d b %d right %d\n", getLastKey(), getKeyText(getLastKey()), state[KEY_a], state[KEY_b],
        state[KEY_RIGHT]);
fclose(f);
