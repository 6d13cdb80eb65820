/* Switch-heavy code: a small stack-machine interpreter running a counting loop. */
int code[64];
int stack[64];

int run(int limit)
{
    int pc, sp, op, acc, counter;
    pc = 0;
    sp = 0;
    acc = 0;
    counter = 0;
    for (;;) {
        op = code[pc];
        pc++;
        switch (op) {
        case 0: /* push constant */
            stack[sp] = code[pc];
            sp++;
            pc++;
            break;
        case 1: /* add */
            sp--;
            stack[sp - 1] = stack[sp - 1] + stack[sp];
            break;
        case 2: /* multiply-add into the accumulator */
            sp--;
            acc = (acc * 3 + stack[sp]) & 0xFFFFF;
            break;
        case 3: /* count */
            counter++;
            break;
        case 4: /* jump back while below the limit */
            if (counter < limit)
                pc = code[pc];
            else
                pc++;
            break;
        case 5: /* xor top with the counter */
            stack[sp - 1] = stack[sp - 1] ^ counter;
            break;
        case 6: /* duplicate */
            stack[sp] = stack[sp - 1];
            sp++;
            break;
        case 7: /* drop */
            sp--;
            break;
        case 8: /* shift */
            stack[sp - 1] = stack[sp - 1] >> 1;
            break;
        default:
            return acc;
        }
    }
    return acc;
}

int main()
{
    FILE *out = fopen("/dev/stdout", "a");
    int n;
    n = 0;
    code[n++] = 0; code[n++] = 5;   /* 0: push 5 */
    code[n++] = 0; code[n++] = 7;   /* 2: push 7 */
    code[n++] = 1;                  /* 4: add */
    code[n++] = 5;                  /* 5: xor counter */
    code[n++] = 6;                  /* 6: dup */
    code[n++] = 8;                  /* 7: shift */
    code[n++] = 1;                  /* 8: add */
    code[n++] = 2;                  /* 9: into acc */
    code[n++] = 3;                  /* 10: count */
    code[n++] = 4; code[n++] = 0;   /* 11: loop to 0 */
    code[n++] = 9;                  /* 13: stop */
    fprintf(out, "acc %d\n", run(2000000));
    fclose(out);
    return 0;
}
