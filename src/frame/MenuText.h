#pragma once

// Item text (with its mnemonic) and status-bar prompt of each command.
struct CommandText
{
    int id;
    const char* text;
    const char* prompt;
};

// Null when the id has no menu item.
const CommandText* FindCommandText(int id);
