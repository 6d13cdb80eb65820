/* String building with the C library: sprintf, strcpy, strcat, strlen and strcmp. */
int main()
{
    FILE *out = fopen("/dev/stdout", "a");
    char number[32];
    char line[128];
    char previous[128];
    int i, total, rising;
    total = 0;
    rising = 0;
    /* An empty previous makes the first line compare greater, so it counts as rising. */
    strcpy(previous, "");
    for (i = 0; i < 1000000; i++) {
        /* (i % 100003) is at most 100002, and times 7919 stays below 2^31, so the int product does
           not overflow. */
        sprintf(number, "%d", (i % 100003) * 7919 % 100003);
        strcpy(line, "key=");
        strcat(line, number);
        strcat(line, ";value=");
        sprintf(number, "%x", i);
        strcat(line, number);
        total += strlen(line);
        if (strcmp(line, previous) > 0)
            rising++;
        strcpy(previous, line);
    }
    fprintf(out, "length %d rising %d last %s\n", total, rising, previous);
    fclose(out);
    return 0;
}
