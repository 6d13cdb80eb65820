// Writes what a script sees of the record layout, the constants and the math helpers, then reaches
// another actor through getclone (its name built at run time, so only getclone hands it over).
FILE *f = fopen("report.txt", "a");
// "Other.0" is seven characters plus its terminator, so it fits in 16.
char otherName[16];
Actor *other;
Actor *missing = getclone("Nobody.3");
double heading, length;
sprintf(otherName, "Oth%s.0", "er");
other = getclone(otherName);
// Each offset subtracts char pointers from the record's start and is cast to int for %d.
fprintf(f, "layout %d %d %d %d %d\n", sizeof(Actor), (int)((char *)other->text - (char *)other),
        (int)((char *)other->name - (char *)other), (int)((char *)other->clonename - (char *)other),
        (int)((char *)&other->cloneindex - (char *)other));
fprintf(f, "pi %f %f %f\n", PI, degtorad(180), radtodeg(PI));
// Exact halves of both signs, with values just below them.
fprintf(f, "round %g %g %g %g %g\n", round(2.5), round(-2.5), round(2.49), round(-0.5), round(-0.51));
// The four axes, a zero-length segment, and the two opposite diagonals.
fprintf(f, "direction %g %g %g %g %g %g %g\n", direction(0, 0, 10, 0), direction(0, 0, 0, 10),
        direction(0, 0, -10, 0), direction(0, 0, 0, -10), direction(4, 4, 4, 4), direction(0, 0, 10, -10),
        direction(0, 0, -10, 10));
fprintf(f, "helpers %g %g %g %g %g %g\n", min(1, 2), max(1, 2), sign(-3), sign(0), abs(-2.5),
        distance(0, 0, 3, 4));
heading = 0;
length = 10;
// Adds a length-10 vector at 90 to a length-10 vector at 0, both passed through pointers.
vectoradd(&heading, &length, 90, 10);
fprintf(f, "vectoradd %g %.4f\n", heading, length);
fprintf(f, "constants %d %d %d %d %d %d %d %d\n", true, X_AXIS, NO_CHANGE, DONT_DRAW_ONLY,
        USE_SPECIFIED_MASS, LOW_PRIORITY_MUSIC, EVENTCOLLISIONFINISH, EVENTALL);
fprintf(f, "keys %d %d %d %d %d %d\n", KEY_a, KEY_z, KEY_PAD_EQUALS, KEY_F15, KEY_EURO, KEY_POCKET_AUX8);
fprintf(f, "sizes %d %d %d %g\n", MAX_SCRIPTTEXT, ACTOR_NAME, CLONE_NAME, HUGE_VAL);
fprintf(f, "event %g %g %s %s %d\n", x, y, name, clonename, cloneindex);
// The record getclone hands back for a name no actor has.
fprintf(f, "missing %s %d\n", missing->name, missing->cloneindex);
fprintf(f, "other %s %g %g\n", other->clonename, other->x, other->y);
// The y written here reaches Other, whose draw script logs y every frame.
other->y = 77;
x = 42;
fclose(f);
