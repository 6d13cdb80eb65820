// What the scripts see, written once the game has run a few frames.
FILE *out;
Actor probe, *missing, *under, *list, *self;
int n = 7, sx = 0, sy = 0, back, i;
double angle = 0, length = 3;
// Only frame 3 writes, and "w" truncates the file, so the report holds one snapshot.
if (frame != 3) return;
out = fopen("report.txt", "w");
// probe is a local Actor, so these offsets come from the declared layout, not from any live actor.
fprintf(out, "layout %d %d %d %d %d\n", sizeof(Actor), (char *)&probe.text - (char *)&probe,
        (char *)&probe.name - (char *)&probe, (char *)&probe.clonename - (char *)&probe,
        (char *)&probe.cloneindex - (char *)&probe);
fprintf(out, "PI %f %f\n", PI, degtorad(180));
fprintf(out, "round %g %g %g\n", round(2.5), round(-2.5), round(0.49));
fprintf(out, "direction %g %g %g %g %g\n", direction(0, 0, 10, 0), direction(0, 0, 0, 10),
        direction(0, 0, -10, 0), direction(0, 0, 0, -10), direction(3, 3, 3, 3));
vectoradd(&angle, &length, 90, 4);
fprintf(out, "vectoradd %.4f %.4f\n", angle, length);
fprintf(out, "constants %d %d %d %d\n", EVENTCOLLISION, KEY_a, KEY_POCKET_A, USE_SPECIFIED_MASS);
missing = getclone("Nope.4");
fprintf(out, "missing %s %d\n", missing->name, missing->cloneindex);
fprintf(out, "event %s %s %d %g %g %d %d\n", name, clonename, cloneindex, x, y, width, height);
self = getclone("Block.0");
fprintf(out, "getclone %s %g %g\n", self->clonename, self->x, self->y);
// Turns the actor point (0, 0) into screen coordinates in place, so getactor below probes points
// near this actor.
actor_to_screen(&sx, &sy);
under = getactor(sx + 14, sy + 2);
fprintf(out, "getactor %s", under->clonename);
// Where Ball lies over Pad, the top-most one.
under = getactor(sx + 1, sy + 1);
fprintf(out, " %s\n", under->clonename);
// Keeps the screen x before screen_to_actor converts sx and sy back in place.
back = sx;
screen_to_actor(&sx, &sy);
fprintf(out, "screen %d %d %d\n", sx, sy, back - xscreen);
// n starts at 7 and is overwritten with the count of actors touching.
list = getAllActorsInCollision("Event Actor", &n);
fprintf(out, "touching %d", n);
for (i = 0; i < n; i++) fprintf(out, " %s", list[i].clonename);
fprintf(out, "\n");
// Fully transparent, the canvas has nothing left to collide with.
erase(0, 0, 0, 1.0);
list = getAllActorsInCollision("Event Actor", &n);
fprintf(out, "after erase %d\n", n);
// A clone name and a bare actor name are both tried, and list == 0 shows whether a null list came
// back.
list = getAllActorsInCollision("Far.0", &n);
fprintf(out, "far %d %d\n", n, list == 0);
list = getAllActorsInCollision("Far", &n);
fprintf(out, "no clone name %d %d\n", n, list == 0);
fclose(out);
