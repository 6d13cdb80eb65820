// CreateActor runs the new actor's Create script inside this one; this script's own variables are
// bound to Spawner again when it continues.
FILE *out = fopen("nesting.txt", "a");
Actor *child;
fprintf(out, "outer before %s %g\n", clonename, x);
fclose(out);
child = CreateActor("Child", "icon", "(none)", "(none)", 30, 20, true);
out = fopen("nesting.txt", "a");
fprintf(out, "outer after %s %g child %s %g\n", clonename, x, child->clonename, child->x);
fclose(out);
