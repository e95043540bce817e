// Never compiled: a file that breaks the house style (.clang-format) on each line marked
// "misformatted", for the format check's own test; every other line keeps to it. Each fault lies
// within its line: clang-format reports a wrong indent on the line before, where its blank begins.

namespace planted {

int  twoSpacesAfterTheType = 1; // misformatted
int pointerBesideTheName(int *p); // misformatted

int braceOnTheSameLine() { // misformatted
    int x = 0;
    if (x == 0) x = 1; // misformatted
    return x;
}

int wellFormed(int a, int b)
{
    const int sum = a+b; // misformatted
    return sum;
}

} // namespace planted
