// A pointer past its array given to a drawing function ends the run with the VM's message; what
// was written before stays.
FILE *out;
int v[1];
if (frame != 3) return;
out = fopen("hardening.txt", "w");
fprintf(out, "before\n");
fclose(out);
screen_to_actor(v + 1, v);
out = fopen("hardening.txt", "a");
fprintf(out, "after\n");
fclose(out);
