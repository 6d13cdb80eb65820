// Names the game API cannot read count as missing; huge and NaN numbers reach the game saturated.
FILE *f = fopen("report.txt", "a");
char unterminated[4];
double zero = 0;
double nan;
memcpy(unterminated, "Hero", 4);
nan = zero / zero;
fprintf(f, "null %d %d\n", getclone(NULL)->cloneindex, ActorCount(NULL));
fprintf(f, "unterminated %d %d\n", getclone(unterminated)->cloneindex, ActorCount(unterminated));
fprintf(f, "depth %d %d %d\n", ChangeZDepth("Event Actor", 1e308), ChangeZDepth("Event Actor", -1e308),
        ChangeZDepth("Event Actor", nan));
fprintf(f, "transparency %d %d\n", ChangeTransparency("Event Actor", 1e308), ChangeTransparency("Event Actor", nan));
fprintf(f, "sound %d %d\n", PlaySound2("none.wav", nan, 1, 1e308), PlayMusic("none.ogg", 1e308, 1));
// The game variables named like members and host variables were refused: these are the real ones.
lives = 3;
fprintf(f, "%s cloneindex %d conditionalResult %d lives %d\n", clonename, cloneindex, conditionalResult, lives);
fprintf(f, "enemy %s %g\n", Enemy.name, Enemy.x);
DestroyActor("Enemy");
fclose(f);
