/* Threads started by the language's library. */
#ifndef QUINTREL_PROCESS_H
#define QUINTREL_PROCESS_H

/* Starts fn(arg) on a new thread with a stack of at least stack_size bytes
   (stack_bottom is not used). Returns the thread id, or -1. */
int _beginthread(void (*fn)(void *), void *stack_bottom, unsigned stack_size, void *arg);

#endif
