// Enemy is gone: its name now reads the empty record, not what the old record held.
FILE *f = fopen("report.txt", "a");
fprintf(f, "frame %d enemy [%s] %g %d count %d lives %d transp %g\n", frame, Enemy.name, Enemy.x, Enemy.cloneindex,
        ActorCount("Enemy"), lives, transp);
fclose(f);
