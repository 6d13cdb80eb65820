/* Logs the Actor size, a score set from BONUS, and bonusGiven. */
FILE *f = fopen("report.txt", "a");
score = BONUS;
fprintf(f, "first sizeof %d score %g bonus %d\n", sizeof(Actor), score, bonusGiven);
fclose(f);
