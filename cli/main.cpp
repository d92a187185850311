// ulvamir-series: runs a series of experiment-mode runs and prints statistics beside theory.
int main() {
    return 0;
}
