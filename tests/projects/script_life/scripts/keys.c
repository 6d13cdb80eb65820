// What a key press delivered by replayed input looks like from a script.
FILE *out = fopen("keys.txt", "a");
char *state = GetKeyState();
fprintf(out, "%d %s %d %d\n", getLastKey(), getKeyText(getLastKey()), state[KEY_a], state[KEY_b]);
fclose(out);
