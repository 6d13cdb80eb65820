// Declarations of a struct whose members point back at it are compared once per pair of structs,
// however many such members there are; a difference anywhere is still found.
struct S { struct S *a; struct S *b; } *x;
{ struct S { struct S *a; struct S *b; } *y; x = y; }
{ struct S { struct S *a; struct S *c; } *z; x = z; }
