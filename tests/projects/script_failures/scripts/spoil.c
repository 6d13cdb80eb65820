// Writes into the record a missing actor gives; a later script must still see "invalid actor", -1.
// Without a collide actor `collide` is the empty record.
FILE *f = fopen("report.txt", "a");
Actor *missing = getclone("Nobody.1");
strcpy(missing->name, "spoilt");
missing->cloneindex = 5;
missing->x = 12;
fprintf(f, "spoilt %s %d collide [%s] %g %d\n", missing->name, missing->cloneindex, collide.name, collide.x,
        collide.cloneindex);
fclose(f);
