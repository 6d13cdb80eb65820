/* Appends the new actor's clone name beside its creator's to nesting.txt. */
FILE *out = fopen("nesting.txt", "a");
fprintf(out, "inner %s %s\n", clonename, creator.clonename);
fclose(out);
