// Runs only after the condition held for this actor.
FILE *out = fopen("conditional.txt", "a");
fprintf(out, "%s\n", clonename);
fclose(out);
