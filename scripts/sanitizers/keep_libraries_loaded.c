/* Linked into the game binary of the sanitizer build only (see CMakeLists.txt).
 *
 * The GL driver unloads itself before the leak check at exit; the check then finds the driver's own
 * allocations with no library or function name, and a suppression cannot tell them from ours. This
 * build therefore keeps every library loaded until the process ends: dlclose does nothing. The
 * libraries are still released by the operating system at exit. */
int dlclose(void* handle);

int dlclose(void* handle) {
    (void)handle;
    return 0;
}
