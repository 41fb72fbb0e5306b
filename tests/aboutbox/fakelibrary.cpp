// An empty library that exists to be found by name and to carry a version resource (or none).
extern "C" __declspec(dllexport) int HueforgeFakeLibrary()
{
    return 0;
}
