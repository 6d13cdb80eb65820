/* Logs each frame the frame number and this actor's x and y. */
FILE *f = fopen("report.txt", "a");
fprintf(f, "other frame %d x %g y %g\n", frame, x, y);
fclose(f);
