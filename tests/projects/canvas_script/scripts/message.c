/* Replaces the running actor's text member with the string NEXT. */
strcpy(text, "NEXT");
