// Entry point of the planetarium.
int main()
{
    return 0;
}
