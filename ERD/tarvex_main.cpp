// Tarvex: the console analysis engine; the deck comes on standard input.
int main() { return 0; }
