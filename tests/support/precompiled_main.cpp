// The program the tests' precompiled header is made with: compiled as every test program
// is, it does nothing itself.
int main() {
    return 0;
}
