/* Every operator of the signed integer family, with char and short operands promoted to int. */
int main() {
    int a = 17, b = -5, c;
    char ch = -3;
    short sh = 300;
    printf("%d %d %d\n", a + b, a - b, a * b);
    printf("%d %d %d %d\n", a / b, a % b, -a / 5, -a % 5);
    printf("%d %d %d\n", a & b, a | b, a ^ b);
    printf("%d %d %d %d\n", a << 3, b << 2, -1 >> 1, b >> 1);
    /* The shift counts 33 and 36 both go past the 32-bit width of int. */
    printf("%d %d %d\n", 1 << 33, a >> 36, -a);
    printf("%d %d %d %d\n", ~a, !a, !0, ~0 == -1);
    printf("%d %d %d %d %d %d\n", a == b, a != b, a < b, a <= b, a > b, a >= b);
    printf("%d %d %d %d\n", a && b, a && 0, 0 || b, 0 || 0);
    printf("%d %d\n", a > 0 ? 100 : 200, b > 0 ? 100 : 200);
    /* Both operands are promoted to int first, giving -6, 297 and 90000; the last of these would
       not fit in a 16-bit short. */
    printf("%d %d %d\n", ch * 2, ch + sh, sh * sh);
    /* Starting from 17, the chain prints 20, -10, 20, 6, 1, 16, 4, 4, 52 and 203. For instance, 4
       & 13 keeps bit 2, and 52 ^ 255 is 203. */
    c = a;
    c += 3; printf("%d ", c);
    c -= 30; printf("%d ", c);
    c *= -2; printf("%d ", c);
    c /= 3; printf("%d ", c);
    c %= 5; printf("%d ", c);
    c <<= 4; printf("%d ", c);
    c >>= 2; printf("%d ", c);
    c &= 13; printf("%d ", c);
    c |= 48; printf("%d ", c);
    c ^= 255; printf("%d\n", c);
    c = 5;
    printf("%d %d %d %d %d\n", c++, c, ++c, c--, --c);
    printf("%d %d\n", 2147483647 + 1, -2147483647 - 1);
    return 0;
}
