/* Logs the frame, the fields getclone gives for Nobody.2, and this actor's x. */
FILE *f = fopen("report.txt", "a");
Actor *missing = getclone("Nobody.2");
fprintf(f, "frame %d missing %s %d %g x %g\n", frame, missing->name, missing->cloneindex, missing->x, x);
fclose(f);
