/* Pointer walking over heap nodes: a binary search tree built with malloc, searched and freed. */
struct Node {
    int key;
    int count;
    struct Node *left;
    struct Node *right;
};

unsigned seed;

int nextRandom()
{
    seed = seed * 1103515245u + 12345u;
    /* Keys lie in 0 to 65535, so 40000 inserts repeat keys, and repeats raise a count instead of
       adding nodes. */
    return (int)((seed >> 8) & 0xFFFF);
}

struct Node *insert(struct Node *root, int key)
{
    struct Node *node = root;
    struct Node *fresh;
    /* The descent stops either on a matching key or on the last node, whose empty side takes the
       new key. */
    while (node) {
        if (key == node->key) {
            node->count++;
            return root;
        }
        if (key < node->key) {
            if (!node->left)
                break;
            node = node->left;
        } else {
            if (!node->right)
                break;
            node = node->right;
        }
    }
    fresh = malloc(sizeof(struct Node));
    fresh->key = key;
    fresh->count = 1;
    fresh->left = NULL;
    fresh->right = NULL;
    /* node is null only when the tree was empty, and then the new node becomes the root. */
    if (!node)
        return fresh;
    if (key < node->key)
        node->left = fresh;
    else
        node->right = fresh;
    return root;
}

/* Sums depth times count over all nodes, with the root at depth 1, so it depends on the tree's
   shape as well as its keys. */
int depthSum(struct Node *node, int depth)
{
    if (!node)
        return 0;
    return depth * node->count + depthSum(node->left, depth + 1) + depthSum(node->right, depth + 1);
}

/* Returns 0 for an absent key, so found adds up only the hits. */
int countOf(struct Node *node, int key)
{
    while (node) {
        if (key == node->key)
            return node->count;
        node = key < node->key ? node->left : node->right;
    }
    return 0;
}

/* Frees both subtrees before the node itself, since a freed node's child pointers may no longer be
   read. */
void release(struct Node *node)
{
    if (!node)
        return;
    release(node->left);
    release(node->right);
    free(node);
}

int main()
{
    FILE *out = fopen("/dev/stdout", "a");
    struct Node *root;
    int i, round, found;
    unsigned check;
    check = 0;
    seed = 7;
    /* The seed is not reset between rounds, so each round builds a different tree, and its
       searches use keys drawn after its inserts. */
    for (round = 0; round < 4; round++) {
        root = NULL;
        for (i = 0; i < 40000; i++)
            root = insert(root, nextRandom());
        found = 0;
        for (i = 0; i < 40000; i++)
            found += countOf(root, nextRandom());
        /* The unsigned check wraps, folding each round's shape sum and hit count into one value. */
        check = check * 31u + (unsigned)depthSum(root, 1) + (unsigned)found;
        release(root);
    }
    fprintf(out, "tree check %u\n", check);
    fclose(out);
    return 0;
}
