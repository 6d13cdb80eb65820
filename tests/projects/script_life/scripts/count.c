// Runs every frame for Hero: counts its runs in a global-code variable, moves Hero one pixel a
// frame through its own x, and adds to Enemy's declared member through getclone; on the fourth
// frame it writes what it sees.
FILE *out;
Actor *enemy = getclone("Enemy.0");
runs = runs + 1;
x = x + 1;
enemy->score = enemy->score + 2;
if (frame != 4) return;
out = fopen("life.txt", "w");
fprintf(out, "frame %d runs %d\n", frame, runs);
fprintf(out, "x %g xprevious %g\n", x, xprevious);
fprintf(out, "sizeof %d score %g %g\n", sizeof(Actor), enemy->score, Enemy.score);
fprintf(out, "enemy y %g\n", Enemy.y);
fclose(out);
