// What the browser tests do with the page's own dialogs: the Open dialog
// (its list of the program folder and "a file from this computer") and a
// message box.

export const openDialog = (page) => page.locator('.dialog:has(select.filelist)');
export const messageBox = (page) => page.locator('.dialog:not(:has(select.filelist))');

// Picks a file of this computer in the page's Open dialog; `accept` names
// the file input when the test also checks which files the dialog offers.
export async function pickFromComputer(page, file, { accept, timeout = 30000 } = {}) {
  const dialog = openDialog(page);
  await dialog.waitFor({ timeout });
  await dialog.locator(accept ? `input[type=file][accept="${accept}"]` : 'input[type=file]').setInputFiles(file);
}

// Opens a file the Open dialog lists by its label.
export async function chooseListed(page, label) {
  const dialog = openDialog(page);
  await dialog.waitFor({ timeout: 30000 });
  await dialog.locator('select.filelist').selectOption({ label });
  await dialog.locator('.buttons button', { hasText: 'Open' }).click();
}
