/* Defines BONUS and a global initialised from it, both read by first_create.c. */
#define BONUS 5
int bonusGiven = BONUS;
