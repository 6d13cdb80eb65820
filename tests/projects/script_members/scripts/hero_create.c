// The declared members follow the fixed ones; another actor's are reached through getclone. The
// Spark created here runs its own Create script before CreateActor returns.
FILE *f = fopen("report.txt", "a");
Actor *enemy = getclone("Enemy.0");
Actor *spark;
fprintf(f, "sizeof %d offsets %d %d %d\n", sizeof(Actor), (int)((char *)&enemy->score - (char *)enemy),
        (int)((char *)&enemy->hits - (char *)enemy), (int)((char *)enemy->label - (char *)enemy));
enemy->score = 2.5;
enemy->hits = 3;
score = 7;
strcpy(label, "hero");
fprintf(f, "bump %d\n", bump(2));
fclose(f);
x = 20;
spark = CreateActor("Spark", "still", "(none)", "(none)", 100, 50, true);
f = fopen("report.txt", "a");
fprintf(f, "after create %s x %g score %g spark %s x %g\n", clonename, x, score, spark->clonename, spark->x);
fclose(f);
