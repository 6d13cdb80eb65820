/* Structs, unions, arrays, typedefs and enums: layout, member access, copies and initialisers. */
struct Mixed { char c; double d; };
/* The int and the first chars share storage, so main stores o.i and reads the same bytes back one
   char at a time. */
union Overlay { char c[5]; int i; };
typedef struct Point { int x, y; } Point;
typedef struct List { int value; struct List *next; } List;
struct Line { Point from, to; char name[8]; };
enum Dir { NORTH, EAST = 90, SOUTH = 180, WEST = 270 };
typedef enum Dir Direction;

Point origin = {0, 0};
/* primes gets 5 elements and greeting 6 chars, counting its terminator, which main's sizeof
   expressions print. */
int primes[] = {2, 3, 5, 7, 11};
char greeting[] = "hello";
struct Line diagonal = {{1, 2}, {3, 4}, "diag"};

/* With p = {3, 4}, add(p, p) returns {6, 8} and p is still {3, 4} afterwards. */
Point add(Point a, Point b) {
    Point r;
    r.x = a.x + b.x;
    r.y = a.y + b.y;
    a.x = 1000; /* the callee changes its own copy only */
    return r;
}

/* Counts nodes until a null next; main links a to b to c, giving 3. */
int length(List *l) {
    int n = 0;
    while (l) {
        n++;
        l = l->next;
    }
    return n;
}

int main() {
    struct Mixed m;
    union Overlay o;
    Point p = {3, 4}, q;
    List a, b, c;
    int grid[3][4];
    int i, j;
    Direction dir = SOUTH;
    struct Line copy;
    printf("%d %d %d %d\n", sizeof(struct Mixed), sizeof(union Overlay), sizeof(Point), sizeof(struct Line));
    m.c = 'z';
    m.d = 0.25;
    printf("%c %g\n", m.c, m.d);
    o.i = 0x44434241;
    printf("%c%c%c%c\n", o.c[0], o.c[1], o.c[2], o.c[3]);
    q = add(p, p);
    printf("%d %d %d %d\n", q.x, q.y, p.x, p.y);
    q = origin;
    printf("%d %d\n", q.x, q.y);
    a.next = &b;
    b.next = &c;
    c.next = 0;
    printf("%d\n", length(&a));
    /* grid[i][j] = i * 4 + j, so grid[1][2] is 6 and grid[2][3] is 11. */
    for (i = 0; i < 3; i++)
        for (j = 0; j < 4; j++)
            grid[i][j] = i * 4 + j;
    printf("%d %d %d\n", grid[0][0], grid[1][2], grid[2][3]);
    printf("%d %d %d\n", sizeof primes / sizeof primes[0], primes[4], sizeof grid);
    printf("%s %d\n", greeting, sizeof greeting);
    printf("%d %d %d %d %s\n", diagonal.from.x, diagonal.from.y, diagonal.to.x, diagonal.to.y, diagonal.name);
    /* Structure assignment copies the char array too, so after the change copy.name reads "Diag"
       while diagonal.name is still "diag". */
    copy = diagonal;
    copy.name[0] = 'D';
    printf("%s %s\n", copy.name, diagonal.name);
    /* dir holds SOUTH = 180, and WEST - EAST is 270 - 90 = 180. */
    printf("%d %d\n", dir, WEST - EAST);
    return 0;
}
