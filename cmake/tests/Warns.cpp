// Compiled only by the strict-build test: the unused variable must stop the
// compile under the options every target of ours gets.
int main()
{
    int unused = 0;
    return 0;
}
